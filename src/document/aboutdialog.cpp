#include "document/aboutdialog.h"

#include "platform/regional.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

AboutDialog::AboutDialog(QWidget* parent) : AboutDialog(kladomer::ReadMemoryStatus(), parent) {}

AboutDialog::AboutDialog(const kladomer::MemoryStatus& memory, QWidget* parent) : QDialog(parent)
{
    build(memory);
}

QStringList AboutDialog::DescriptionLines()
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

void AboutDialog::build(const kladomer::MemoryStatus& memory)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("O programu Kladomer"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(298, 311);
    setWindowIcon(QApplication::windowIcon());
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 281, 265);

    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("programIcon"));
    image->setGeometry(16, 8, 33, 33);
    image->setPixmap(windowIcon().pixmap(32, 32));

    auto* productName = new QLabel(QStringLiteral("Kladomer"), panel);
    productName->setObjectName(QStringLiteral("productNameLabel"));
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
    version->setObjectName(QStringLiteral("versionLabel"));
    version->move(128, 32);
    version->adjustSize();

    auto* description = new QTextEdit(panel);
    description->setObjectName(QStringLiteral("descriptionView"));
    description->setGeometry(16, 48, 249, 177);
    description->setFrameShape(QFrame::NoFrame);
    description->setReadOnly(true);
    QPalette silver = description->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    description->setPalette(silver);
    description->setPlainText(DescriptionLines().join(QLatin1Char('\n')));
    QTextCursor cursor(description->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);

    auto* freeResourcesCaption = new QLabel(QStringLiteral("Volné zdroje: "), panel);
    freeResourcesCaption->setObjectName(QStringLiteral("freeResourcesCaption"));
    freeResourcesCaption->move(67, 224);
    freeResourcesCaption->adjustSize();

    auto* freeResources = new QLabel(QString::fromStdString(kladomer::MemoryLoadText(memory)), panel);
    freeResources->setObjectName(QStringLiteral("freeResourcesLabel"));
    freeResources->move(136, 224);
    freeResources->adjustSize();

    auto* physicalMemoryCaption = new QLabel(QStringLiteral("Nainstalovaná paměť: "), panel);
    physicalMemoryCaption->setObjectName(QStringLiteral("physicalMemoryCaption"));
    physicalMemoryCaption->move(24, 240);
    physicalMemoryCaption->adjustSize();

    auto* physicalMemory = new QLabel(
        QString::fromStdString(kladomer::PhysicalMemoryText(memory, kladomer::SystemSeparators())), panel);
    physicalMemory->setObjectName(QStringLiteral("physicalMemoryLabel"));
    physicalMemory->move(136, 240);
    physicalMemory->adjustSize();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(118, 282, 65, 26);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}
