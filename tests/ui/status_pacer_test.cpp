#include "ui/status_pacer.h"

#include <QStringList>
#include <QTest>

namespace plindo {

class StatusPacerTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTextsTheClockAllows_data();
  void showsTheTextsTheClockAllows();
  void theNextRunShowsItsFirstTextAtOnce();
};

// Each row: the milliseconds at which the texts come, the texts (the last one ends the run),
// and the texts shown, in order. The interval is 50 ms.
void StatusPacerTest::showsTheTextsTheClockAllows_data() {
  QTest::addColumn<QList<int>>("times");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("the first text at once, the final always")
      << QList<int>{0, 1} << QStringList{"a", "end"} << QStringList{"a", "end"};
  QTest::newRow("texts within the interval wait; the last one is shown before the final")
      << QList<int>{0, 10, 20, 30} << QStringList{"a", "b", "c", "end"}
      << QStringList{"a", "c", "end"};
  QTest::newRow("a text an interval after the last shown one is shown at once")
      << QList<int>{0, 10, 50, 60, 99, 100} << QStringList{"a", "b", "c", "d", "e", "end"}
      << QStringList{"a", "c", "e", "end"};
  QTest::newRow("nothing waits when the last progress text was shown")
      << QList<int>{0, 10, 60, 70} << QStringList{"a", "b", "c", "end"}
      << QStringList{"a", "c", "end"};
  QTest::newRow("a waiting text equal to the final one is shown once")
      << QList<int>{0, 10, 20} << QStringList{"a", "end", "end"} << QStringList{"a", "end"};
  QTest::newRow("ten thousand texts in a tenth of a second") <<
      [] {
        QList<int> times;
        for (int i = 0; i <= 10000; ++i) times << i / 100;
        return times;
      }() <<
      [] {
        QStringList texts;
        for (int i = 0; i < 10000; ++i) texts << QString::number(i);
        return texts << QStringLiteral("end");
      }() << QStringList{"0", "5000", "9999", "end"};
}

void StatusPacerTest::showsTheTextsTheClockAllows() {
  QFETCH(QList<int>, times);
  QFETCH(QStringList, texts);
  QFETCH(QStringList, shown);
  StatusPacer::Clock::time_point now;
  QStringList seen;
  StatusPacer pacer([&seen](const std::string& text) { seen << QString::fromStdString(text); },
                    [&now] { return now; });

  for (qsizetype i = 0; i < texts.size(); ++i) {
    now = StatusPacer::Clock::time_point(std::chrono::milliseconds(times[i]));
    const std::string text = texts[i].toStdString();
    if (i + 1 < texts.size()) {
      pacer.Progress(text);
    } else {
      pacer.Finish(text);
    }
  }

  QCOMPARE(seen, shown);
}

void StatusPacerTest::theNextRunShowsItsFirstTextAtOnce() {
  StatusPacer::Clock::time_point now;
  QStringList seen;
  StatusPacer pacer([&seen](const std::string& text) { seen << QString::fromStdString(text); },
                    [&now] { return now; });
  pacer.Progress("a");
  pacer.Finish("end");
  now += std::chrono::milliseconds(1);
  pacer.Progress("next");
  QCOMPARE(seen, (QStringList{"a", "end", "next"}));
}

}  // namespace plindo

QTEST_APPLESS_MAIN(plindo::StatusPacerTest)
#include "status_pacer_test.moc"
