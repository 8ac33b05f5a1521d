#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace plindo {

/// What Save As writes, by the file type the user picks.
enum class ExportFormat { kTree, kJson, kDot, kSvg };

struct ExportType {
  ExportFormat format;
  const char* filter;  // as the file dialog lists it
  const char* suffix;  // added to a name given without one
};

/// The file types of Save As, in the order the dialog lists them.
inline constexpr std::array<ExportType, 4> kExportTypes = {{
    {ExportFormat::kTree, "Hierarchy text (*.txt)", "txt"},
    {ExportFormat::kJson, "JSON (*.json)", "json"},
    {ExportFormat::kDot, "Graphviz graph (*.dot *.gv)", "dot"},
    {ExportFormat::kSvg, "SVG picture (*.svg)", "svg"},
}};

/// The type whose filter the dialog showed; the first one when none matches.
const ExportType& ExportTypeOf(const QString& filter);

/// The type whose filter lists the extension of `path`, in any letter case; nullptr when the
/// name has none or one no type lists.
const ExportType* ExportTypeOfName(const QString& path);
/// The name with the type's suffix added where it has none.
QString WithSuffix(const QString& path, const ExportType& type);

/// Writes `bytes` as the file `path`, whole or not at all: a failure leaves what was there
/// before. "" when done, else the reason.
QString SaveWhole(const QString& path, const QByteArray& bytes);

}  // namespace plindo
