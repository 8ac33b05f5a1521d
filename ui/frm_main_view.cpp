#include <QMenuBar>

#include "ui/frm_hierarchy.h"
#include "ui/frm_main.h"

// The View menu of the main window and the result window it opens.

namespace plindo {

void frmMain::BuildViewMenu() {
  ViewMenu = new QMenu(QStringLiteral("&View"), this);
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  menuBar()->insertMenu(AboutMenu, ViewMenu);
  HierarchyMenu = ViewMenu->addAction(QStringLiteral("&Hierarchy"));
  HierarchyMenu->setObjectName(QStringLiteral("HierarchyMenu"));
  HierarchyMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  // Made now, so that every run can be handed to it; it reads the settings only when opened.
  hierarchy_ = new frmHierarchy(services_.settings, services_.clipboard, services_.shell, this);
  connect(HierarchyMenu, &QAction::triggered, hierarchy_, &frmHierarchy::Open);
}

}  // namespace plindo
