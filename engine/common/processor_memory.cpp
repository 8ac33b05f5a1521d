#include "engine/common/processor_memory.h"

#include "engine/common/text.h"

namespace plindo {
namespace {

struct MemoryRow {
  int banks;
  int pages;
  bool movlb;         // an enhanced core, which chooses a bank with movlb
  const char* parts;  // lower case, without "pic", each followed by a blank
};

// The 12- and 14-bit parts gpasm knows, by the number of their banks and pages, as
// scripts/processor-memory-table lists them from gpasm's own table.
constexpr MemoryRow kRows[] = {
    // PIC12
    {1, 1, false,
     "10f200 10f202 10f204 10f206 10f220 10f222 12c508 12c508a 12ce518 12f508 16c54 16c54a "
     "16c54c 16c55 16c55a 16cr54 16cr54a 16cr54c 16f54 16hv540 mcv18a "},
    // PIC12
    {1, 2, false, "16c56 16c56a 16cr56a "},
    // PIC12
    {2, 2, false, "12c509 12c509a 12ce519 12cr509a 12f509 12f510 12f519 mcv08a rf509af rf509ag "},
    // PIC12
    {4, 2, false, "16c505 16f505 16f506 16f526 mcv14a "},
    // PIC12
    {4, 4, false,
     "16c57 16c57c 16c58a 16c58b 16cr57a 16cr57b 16cr57c 16cr58a 16cr58b 16f57 mcv28a "},
    // PIC12
    {8, 3, false, "12f520 "},
    // PIC12
    {8, 4, false, "16f59 "},
    // PIC12E
    {4, 2, true, "16f527 "},
    // PIC12E
    {8, 3, true, "12f529t39a 12f529t48a "},
    // PIC12E
    {8, 4, true, "16f570 "},
    // PIC14
    {1, 1, false, "10f320 10f322 10lf320 10lf322 "},
    // PIC14
    {2, 1, false,
     "12c671 12c672 12ce673 12ce674 12f609 12f615 12f617 12f629 12f675 12f683 12hv609 12hv615 "
     "16c432 16c433 16c554 16c557 16c558 16c620 16c620a 16c621 16c621a 16c622 16c622a 16c62a "
     "16c62b 16c64a 16c71 16c710 16c711 16c712 16c715 16c716 16c72 16c72a 16ce623 16ce624 "
     "16ce625 16cr62 16cr620a 16cr64 16cr72 16cr83 16cr84 16f610 16f616 16f630 16f676 16f684 "
     "16f716 16f83 16f84 16f84a 16hv610 16hv616 rf675f rf675h rf675k "},
    // PIC14
    {2, 2, false,
     "16c63 16c63a 16c642 16c65a 16c65b 16c662 16c73a 16c73b 16c74a 16c74b 16cr63 16cr65 "},
    // PIC14
    {4, 1, false,
     "12f635 12f752 12hv752 16c717 16c770 16c781 16c782 16f627 16f627a 16f628 16f628a 16f631 "
     "16f636 16f639 16f677 16f687 16f72 16f720 16f722 16f722a 16f753 16f785 16f818 16f819 "
     "16f870 16f871 16f872 16f882 16hv753 16hv785 16lf720 16lf722 16lf722a "},
    // PIC14
    {4, 2, false,
     "16c771 16c773 16c774 16c923 16c924 16c925 16f648a 16f685 16f688 16f689 16f690 16f721 "
     "16f723 16f723a 16f724 16f73 16f737 16f74 16f747 16f87 16f873 16f873a 16f874 16f874a "
     "16f88 16f883 16f884 16f913 16f914 16lf721 16lf723 16lf723a 16lf724 "},
    // PIC14
    {4, 4, false,
     "16c66 16c67 16c745 16c76 16c765 16c77 16c926 16f707 16f726 16f727 16f76 16f767 16f77 "
     "16f777 16f876 16f876a 16f877 16f877a 16f886 16f887 16f916 16f917 16f946 16lf707 16lf726 "
     "16lf727 "},
    // PIC14E
    {32, 1, true,
     "12f1501 12f1571 12f1572 12f1612 12f1822 12lf1501 12lf1552 12lf1571 12lf1572 12lf1612 "
     "12lf1822 16f1503 16f1507 16f1512 16f1613 16f1703 16f1707 16f1782 16f1786 16f1823 16f1826 "
     "16lf1503 16lf1507 16lf1512 16lf1613 16lf1703 16lf1707 16lf1782 16lf1786 16lf1823 "
     "16lf1826 16lf18313 16lf18323 16lf1902 "},
    // PIC14E
    {32, 2, true,
     "12f1840 12lf1840 12lf1840t39a 12lf1840t48a 16f1508 16f1513 16f1614 16f1618 16f1704 "
     "16f1708 16f1713 16f1783 16f1784 16f1787 16f1824 16f1827 16f1828 16f1933 16f1934 16lf1508 "
     "16lf1513 16lf1554 16lf1614 16lf1618 16lf1704 16lf1708 16lf1713 16lf1783 16lf1784 "
     "16lf1787 16lf1824 16lf1824t39a 16lf1827 16lf1828 16lf1903 16lf1904 16lf1933 16lf1934 "},
    // PIC14E
    {32, 4, true,
     "16f1454 16f1455 16f1459 16f1509 16f1516 16f1517 16f1526 16f1615 16f1619 16f1705 16f1709 "
     "16f1716 16f1717 16f1825 16f1829 16f1829lin 16f1847 16f1936 16f1937 16f1946 16lf1454 "
     "16lf1455 16lf1459 16lf1509 16lf1516 16lf1517 16lf1526 16lf1559 16lf1615 16lf1619 "
     "16lf1705 16lf1709 16lf1716 16lf1717 16lf1825 16lf1829 16lf1847 16lf1906 16lf1907 "
     "16lf1936 16lf1937 16lf1946 "},
    // PIC14E
    {32, 8, true,
     "16f1518 16f1519 16f1527 16f1718 16f1719 16f1788 16f1789 16f1938 16f1939 16f1947 16lf1518 "
     "16lf1519 16lf1527 16lf1718 16lf1719 16lf1788 16lf1789 16lf1938 16lf1939 16lf1947 "},
};

/// Bits that choose one of `count` banks or pages.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

std::optional<MemoryLayout> MemoryLayoutOf(std::string_view lower_part) {
  const std::string wanted = std::string(lower_part) + " ";
  for (const MemoryRow& row : kRows) {
    const std::string_view parts = row.parts;
    for (std::size_t at = parts.find(wanted); at != std::string_view::npos;
         at = parts.find(wanted, at + 1)) {
      if (at == 0 || parts[at - 1] == ' ') return MemoryLayout{row.banks, row.pages, row.movlb};
    }
  }
  return std::nullopt;
}

std::optional<int> SelectionWords(const Processor& processor, std::string_view lower_directive) {
  const bool bank = lower_directive == "banksel";
  if (processor.family == ProcessorFamily::kPic18) return bank ? 1 : 0;  // movlb alone
  if (!processor.memory) return std::nullopt;
  const MemoryLayout& memory = *processor.memory;
  const bool enhanced = processor.family == ProcessorFamily::kEnhancedPic16;
  // The enhanced cores choose a bank with movlb; the others set one bit each (RP0, RP1 of
  // STATUS; FSR's bits on the baseline core).
  if (bank) return memory.movlb ? 1 : BitsFor(memory.banks);
  if (lower_directive == "pagesel") {
    if (enhanced) return memory.pages > 1 ? 1 : 0;  // movlp
    return BitsFor(memory.pages);                   // PCLATH's or STATUS's page bits
  }
  if (lower_directive == "pageselw") return memory.pages > 1 ? 2 : 0;  // movlw, movwf PCLATH
  if (lower_directive == "bankisel") {
    // IRP of STATUS on the mid-range core; gpasm places four words on the enhanced one.
    if (processor.family == ProcessorFamily::kPic16) return memory.banks > 1 ? 1 : 0;
    return enhanced ? 4 : 0;
  }
  return std::nullopt;
}

}  // namespace plindo
