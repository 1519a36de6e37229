/*
 * Builds a fixed-size dialog whose widgets sit at fixed pixel positions inside a sunken panel,
 * with the OK button below it. The default constructor reads the memory status and delegates to
 * the second one, which passes it to build(), so the two memory texts stay as they were when the
 * box was made. Showing the box only moves it to the middle of its screen and leaves the contents
 * alone.
 */
#include "document/about.h"

#include "platform/regional.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

TAboutBox::TAboutBox(QWidget* parent) : TAboutBox(kladomer::ReadMemoryStatus(), parent) {}

TAboutBox::TAboutBox(const kladomer::MemoryStatus& memory, QWidget* parent) : QDialog(parent)
{
    build(memory);
}

// The entries are joined with newlines in build(), so each becomes a paragraph of its own and can
// be centred separately.
QStringList TAboutBox::DescriptionLines()
{
    return {
        QStringLiteral("Kladomer pro Gaussovo zobrazení "),
        QStringLiteral("(Mezinárodní mapa světa, systém S-42), katastrální "),
        QStringLiteral("mapu v S-JTSK (SMO-5 a SMH-5), orbeta v "),
        QStringLiteral("S-JTSK a nomenklatura evidenčních jednotek "),
        QStringLiteral("(triangulačních listů)"),
        QString(),
        QStringLiteral("Napsal vývojový tým projektu Kladomer"),
        QStringLiteral("jako pomůcku pro zeměměřickou praxi,"),
        QStringLiteral("verze pro Linux, 2026"),
        QString(),
        QString(),
        QStringLiteral("Program se šíří volně a bez záruky;"),
        QStringLiteral("kopírovat a používat jej smí každý."),
        QString(),
        QString(),
        QStringLiteral("·······------------«‹‹‹<<=>>›››»------------·······"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Kontakt:"),
        QStringLiteral("kladomer@example.org"),
        QStringLiteral("https://example.org/kladomer"),
    };
}

void TAboutBox::build(const kladomer::MemoryStatus& memory)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programu Kladomer"));
    // This call replaces the whole set of window flags, so each one wanted has to be named here.
    // It also hides a widget that is already visible, which is harmless during construction.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The panel ends at x = 8 + 281 = 289 and y = 8 + 265 = 273, and the button ends at y = 282 +
    // 26 = 308, which leaves 9 pixels at the right and 3 at the bottom.
    setFixedSize(298, 311);
    setWindowIcon(QApplication::windowIcon());
    QFont font(QStringLiteral("MS Sans Serif"));
    // The size is given in pixels, not points, to match the pixel coordinates used below.
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 281, 265);

    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(16, 8, 33, 33);
    // Takes the icon set on the window above, so that call has to come first.
    image->setPixmap(windowIcon().pixmap(32, 32));

    auto* productName = new QLabel(QStringLiteral("Kladomer"), panel);
    productName->setObjectName(QStringLiteral("ProductName"));
    QFont nameFont = font;
    nameFont.setPixelSize(13);
    nameFont.setBold(true);
    productName->setFont(nameFont);
    QPalette navy = productName->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    productName->setPalette(navy);
    productName->move(88, 8);
    productName->adjustSize();

    auto* version = new QLabel(QStringLiteral("Verze 4.60g"), panel);
    version->setObjectName(QStringLiteral("Version"));
    version->move(128, 32);
    version->adjustSize();

    auto* description = new QTextEdit(panel);
    description->setObjectName(QStringLiteral("RichEdit1"));
    description->setGeometry(16, 48, 249, 177);
    description->setFrameShape(QFrame::NoFrame);
    description->setReadOnly(true);
    QPalette silver = description->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    description->setPalette(silver);
    description->setPlainText(DescriptionLines().join(QLatin1Char('\n')));
    // Alignment belongs to the paragraphs, so the cursor selects the whole document after the text
    // is in place. Merging changes the alignment and keeps the other block properties.
    QTextCursor cursor(description->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);

    auto* label1 = new QLabel(QStringLiteral("Volné zdroje: "), panel);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(67, 224);
    label1->adjustSize();

    auto* freeRes = new QLabel(QString::fromStdString(kladomer::MemoryLoadText(memory)), panel);
    freeRes->setObjectName(QStringLiteral("FreeRes"));
    freeRes->move(136, 224);
    freeRes->adjustSize();

    auto* label2 = new QLabel(QStringLiteral("Nainstalovaná paměť: "), panel);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(24, 240);
    label2->adjustSize();

    auto* physMem = new QLabel(
        QString::fromStdString(kladomer::PhysicalMemoryText(memory, kladomer::SystemSeparators())), panel);
    physMem->setObjectName(QStringLiteral("PhysMem"));
    physMem->move(136, 240);
    physMem->adjustSize();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(118, 282, 65, 26);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Runs at each showing. The frame rectangle includes the title bar and borders, so the whole
// window is centred and not just its contents. In an available area of 1920 by 1000 at the origin,
// a frame of 300 by 340 gets its top left corner at (810, 330).
void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}
