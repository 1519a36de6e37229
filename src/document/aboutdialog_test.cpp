/*
 * Checks the path of the memory figures from meminfo text to the labels of the About box: parsing
 * into a MemoryStatus, formatting with regional separators, then display. Most tests of the box
 * pass a made-up MemoryStatus, so their results do not hang on the machine. Widgets are found by
 * object name, which makes those names part of what the box has to keep. The box tests need a
 * running QApplication, and the Czech ones skip themselves unless the process was started under a
 * matching locale.
 */
#include "document/aboutdialog.h"
#include "version.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextBlock>
#include <QTextEdit>

#include "document/test_printers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kladomer {
namespace {

TEST(Meminfo, TotalAndLoad)
{
    // An expected value of nullopt means that the parser must refuse the text, rather than return
    // a status full of zeros.
    struct Case {
        const char* name;
        const char* meminfo;
        std::optional<MemoryStatus> expected;
    };
    // Sizes are given in kB and come back in bytes, hence the factor 1024. The load is the used
    // share rounded down: with 1 of 3 kB available, 2/3 is 66.67 % and gives 66. Without
    // MemAvailable the free figure stands in, so 250 of 1000 free gives 75. An available figure
    // above the total is cut to the total, so 200 of 100 gives a load of 0, not a negative one.
    const Case cases[] = {
        {"ordinary machine",
         "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    6880000 kB\n"
         "Buffers:          300000 kB\n",
         // used 9 120 000 of 16 000 000: 57 %
         MemoryStatus{16000000ull * 1024, 57, 6880000ull * 1024}},
        {"load rounded down", "MemTotal: 3 kB\nMemAvailable: 1 kB\n", MemoryStatus{3 * 1024, 66, 1024}},
        {"nothing available", "MemTotal: 2048 kB\nMemAvailable: 0 kB\n", MemoryStatus{2048 * 1024, 100, 0}},
        {"all available", "MemTotal: 2048 kB\nMemAvailable: 2048 kB\n", MemoryStatus{2048 * 1024, 0, 2048 * 1024}},
        {"old kernel without MemAvailable", "MemTotal: 1000 kB\nMemFree: 250 kB\n", MemoryStatus{1000 * 1024, 75, 250 * 1024}},
        {"keys in another order", "MemAvailable: 500 kB\nSwapTotal: 9 kB\nMemTotal: 1000 kB\n",
         MemoryStatus{1000 * 1024, 50, 500 * 1024}},
        {"prefix of another key is not the key", "MemTotalX: 5 kB\nMemTotal: 100 kB\nMemAvailable: 10 kB\n",
         MemoryStatus{100 * 1024, 90, 10 * 1024}},
        {"available above total", "MemTotal: 100 kB\nMemAvailable: 200 kB\n", MemoryStatus{100 * 1024, 0, 100 * 1024}},
        {"no MemTotal", "MemFree: 100 kB\n", std::nullopt},
        {"zero MemTotal", "MemTotal: 0 kB\n", std::nullopt},
        {"garbled", "MemTotal: lots\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMeminfo(c.meminfo), c.expected) << c.name;
}

TEST(Meminfo, ThisMachineHasMemory)
{
    const MemoryStatus status = ReadMemoryStatus();
    EXPECT_GT(status.totalBytes, 16u * 1024 * 1024);
    EXPECT_GE(status.loadPercent, 0);
    EXPECT_LE(status.loadPercent, 100);
    EXPECT_GT(status.availableBytes, 0u);
    EXPECT_LE(status.availableBytes, status.totalBytes);
#ifdef __linux__
    // Read from the kernel's file, not from the fallback: the same total
    // as the file read by a stream.
    std::ifstream file("/proc/meminfo");
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<MemoryStatus> kernel = ReadProcMeminfo();
    // Both optionals are asserted before they are dereferenced below. Only the totals are
    // compared, because the available memory can change between the two reads.
    ASSERT_TRUE(kernel.has_value());
    ASSERT_TRUE(ParseMeminfo(text).has_value());
    EXPECT_EQ(kernel->totalBytes, ParseMeminfo(text)->totalBytes);
#endif
}

TEST(Meminfo, Texts)
{
    // The first member is the decimal separator, the second the one between groups of thousands;
    // the Czech one is a no-break space.
    const RegionalSeparators czech{",", "\u00A0"};
    const RegionalSeparators c{".", ","};
    EXPECT_EQ(PhysicalMemoryText({16318480ull * 1024, 57}, czech), "16\u00A0318\u00A0480 KB");
    // The 1023 bytes over the last whole KB are dropped, not rounded up.
    EXPECT_EQ(PhysicalMemoryText({16318480ull * 1024 + 1023, 57}, c), "16,318,480 KB");
    EXPECT_EQ(PhysicalMemoryText({512ull * 1024, 0}, c), "512 KB");
    EXPECT_EQ(MemoryLoadText({1024, 57}), "57 %");
    EXPECT_EQ(MemoryLoadText({1024, 100}), "100 %");
    EXPECT_EQ(MemoryLoadText({1024, 0}), "0 %");
    EXPECT_EQ(FreeMemoryText({16318480ull * 1024, 57, 6880000ull * 1024 + 1023}, czech), "6\u00A0880\u00A0000 KB");
    EXPECT_EQ(FreeMemoryText({1024, 100, 0}, c), "0 KB");
}

// A missing label yields a marker text with the name in it, so the comparison fails with a
// readable message instead of going through a null pointer.
QString LabelText(const QWidget& box, const char* name)
{
    const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

TEST(AboutDialog, CaptionsAndMemoryFigures)
{
    // The tests run with LC_ALL=C.UTF-8: thousands grouped by ",".
    AboutDialog box(MemoryStatus{8388608ull * 1024, 75, 2097152ull * 1024});
    EXPECT_EQ(box.windowTitle(), "O programu Kladomer");
    // The designed size, or larger where the desktop's font needs the room.
    EXPECT_GE(box.width(), 298);
    EXPECT_GE(box.height(), 311);
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(LabelText(box, "productNameLabel"), "Kladomer");
    // The version macro has to be a string literal, since it is joined to the text before it by
    // the compiler.
    EXPECT_EQ(LabelText(box, "versionLabel"), "Verze " KLADOMER_VERSION);
    EXPECT_EQ(LabelText(box, "freeMemoryCaption"), "Volná paměť: ");
    EXPECT_EQ(LabelText(box, "physicalMemoryCaption"), "Nainstalovaná paměť: ");
    EXPECT_EQ(LabelText(box, "freeMemoryLabel"), "2,097,152 KB");
    EXPECT_EQ(LabelText(box, "physicalMemoryLabel"), "8,388,608 KB");
    const auto* name = box.findChild<QLabel*>("productNameLabel");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(name->font().pixelSize(), 13);
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

// Every text of the box whole, inside the box and clear of every other, with
// the largest memory figures (2 TB installed, all of it free).
void ExpectEveryTextWholeAndApart()
{
    // 2 TiB is 2,147,483,648 KB, ten digits with three separators, shown in both figures at once.
    AboutDialog box(MemoryStatus{2ull << 40, 0, 2ull << 40});
    // Showing the box brings its layout up to date, so the sizes and text lines measured below are
    // those on the screen.
    box.show();
    const QRect inside = box.rect();
    std::vector<std::pair<QString, QRect>> placed;
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        // Mapped to the coordinates of the box, so rectangles stay comparable even if a label sits
        // inside another widget.
        const QRect rect(label->mapTo(&box, QPoint(0, 0)), label->size());
        const QString name = label->objectName();
        EXPECT_TRUE(inside.contains(rect)) << name.toStdString();
        // A label smaller than its size hint would cut off its text.
        EXPECT_GE(label->width(), label->sizeHint().width()) << name.toStdString();
        EXPECT_GE(label->height(), label->sizeHint().height()) << name.toStdString();
        placed.emplace_back(name, rect);
    }
    const auto* description = box.findChild<QTextEdit*>("descriptionView");
    ASSERT_TRUE(description);
    placed.emplace_back("descriptionView", QRect(description->mapTo(&box, QPoint(0, 0)), description->size()));
    const auto* ok = box.findChild<QPushButton*>("okButton");
    placed.emplace_back("okButton", ok->geometry());
    // Seven labels, the description and the button. A label added to the box has to be counted
    // here too.
    EXPECT_EQ(placed.size(), 9u);
    // Starting at i + 1 compares each pair once and no rectangle with itself.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
                << placed[i].first.toStdString() << " overlaps " << placed[j].first.toStdString();
    // The button was added last, so back() is the button; the labels were checked in the loop
    // above.
    EXPECT_TRUE(inside.contains(placed.back().second));

    // The description shows every line whole, one line each, without a
    // scroll bar.
    const QTextDocument* text = description->document();
    // A line that had to wrap would have a line count of 2 or more.
    for (QTextBlock b = text->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
    // The document height is fractional and the viewport height whole, hence the half pixel of
    // tolerance.
    EXPECT_LE(text->size().height(), description->viewport()->height() + 0.5);
    EXPECT_LE(text->idealWidth(), description->viewport()->width());
    EXPECT_FALSE(description->verticalScrollBar()->isVisible());
    EXPECT_FALSE(description->horizontalScrollBar()->isVisible());
}

TEST(AboutDialog, EveryTextWholeAndApartWithTheLargestFigures) { ExpectEveryTextWholeAndApart(); }

// Run by the second test entry, under LC_ALL=cs_CZ.UTF-8.
TEST(AboutDialogCzech, EveryTextWholeAndApartWithTheLargestFigures)
{
    if (QLocale::system().language() != QLocale::Czech)
        GTEST_SKIP() << "the locale of this run is not Czech";
    ExpectEveryTextWholeAndApart();
}

// Run by the second test entry, under LC_ALL=cs_CZ.UTF-8.
TEST(AboutDialogCzech, PhysicalMemoryGroupedWithTheCzechSeparator)
{
    // The figures follow the regional number format (LC_NUMERIC), which
    // need not be that of the messages' language (LANGUAGE).
    if (QLocale::system().groupSeparator() != QLocale(QLocale::Czech, QLocale::Czechia).groupSeparator())
        GTEST_SKIP() << "the numbers of this run are not written the Czech way";
    AboutDialog box(MemoryStatus{16318480ull * 1024, 57, 6880000ull * 1024});
    EXPECT_EQ(LabelText(box, "physicalMemoryLabel"), QString::fromUtf16(u"16\u00A0318\u00A0480 KB"));
    EXPECT_EQ(LabelText(box, "freeMemoryLabel"), QString::fromUtf16(u"6\u00A0880\u00A0000 KB"));
}

TEST(AboutDialog, DescriptionText)
{
    AboutDialog box(MemoryStatus{1024, 0});
    const auto* edit = box.findChild<QTextEdit*>("descriptionView");
    ASSERT_TRUE(edit);
    QStringList lines;
    // Each line of the description is a text block of its own, so counting blocks counts lines.
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
        lines << b.text();
        EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignHCenter) << b.text().toStdString();
    }
    // Asserted, because the checks below index up to the last line.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"Kladomer pro Gaussovo zobrazení ",
                                            "(Mezinárodní mapa světa, systém S-42), katastrální ",
                                            "mapu v S-JTSK (SMO-5 a SMH-5), orbeta v ",
                                            "S-JTSK a nomenklatura evidenčních jednotek ",
                                            "(triangulačních listů)", ""}));
    for (int n : {14, 15, 17, 18, 19})
        EXPECT_EQ(lines[n - 1], "") << "line " << n;
    EXPECT_EQ(lines[19], "Kontakt:");
    // The contact the package gives.
    EXPECT_EQ(lines.mid(20), (QStringList{"kladomer@kladomer.cz", "https://kladomer.cz/"}));
    for (int n : {7, 21, 22})
        EXPECT_FALSE(lines[n - 1].isEmpty()) << "line " << n;

    // The ornament: 7 middle dots, 12 hyphens, «, three ‹, "<<=>>", three ›,
    // », 12 hyphens, 7 middle dots.
    const QString dots(7, QChar(0x00B7));
    const QString hyphens(12, QLatin1Char('-'));
    const QString ornament = dots + hyphens + QChar(0x00AB) + QString(3, QChar(0x2039)) + "<<=>>"
                             + QString(3, QChar(0x203A)) + QChar(0x00BB) + hyphens + dots;
    EXPECT_EQ(lines[15], ornament);
    // 7 + 12 + 1 + 3 + 5 + 3 + 1 + 12 + 7 = 51.
    EXPECT_EQ(ornament.size(), 51);
}

TEST(AboutDialog, OkIsTheDefaultButtonAndAccepts)
{
    AboutDialog box(MemoryStatus{1024, 0});
    auto* ok = box.findChild<QPushButton*>("okButton");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->size(), QSize(65, 26));
    EXPECT_LE(std::abs(ok->geometry().center().x() - box.width() / 2), 2);
    // QRect::bottom() is the last row inside the rectangle, so one more is taken off to get the
    // gap. In a box 311 high, a button with its top at 282 and 26 high has its bottom at 307, and
    // 311 - 307 - 1 = 3.
    EXPECT_EQ(box.height() - ok->geometry().bottom() - 1, 3);
    box.show();
    // click() runs the connected slots before it returns, so the result can be read without an
    // event loop.
    ok->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutDialog, OpensInTheMiddleOfTheScreen)
{
    // The owner is small and near a corner, so a box centred on it would miss the middle of the
    // screen. It is declared before the box so that the box is destroyed first; otherwise the
    // owner would delete a child that lives on the stack.
    QWidget owner;
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    AboutDialog box(MemoryStatus{1024, 0}, &owner);
    // The box takes its place in showEvent, so its position means nothing before this call.
    box.show();
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE((box.geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST(AboutDialog, FiguresOfThisMachineTakenAtCreation)
{
    AboutDialog box;
    // Despite its name, load holds the free memory text, not a percentage.
    const QString load = LabelText(box, "freeMemoryLabel");
    EXPECT_TRUE(load.endsWith(" KB")) << load.toStdString();
    EXPECT_TRUE(LabelText(box, "physicalMemoryLabel").endsWith(" KB"));
    // Shown again later, the dialog keeps the figures it was made with.
    box.show();
    // Hiding and showing again runs showEvent a second time, which must not read the memory anew.
    box.hide();
    box.show();
    EXPECT_EQ(LabelText(box, "freeMemoryLabel"), load);
}

} // namespace
} // namespace kladomer
