/*
 * Builds a fixed-size box from pixel positions that give way when the text needs more room. Both
 * constructors end in build(), which works from the top down: the memory rows start below the
 * measured description, the panel is fitted round its children, and the box and its button follow
 * from the panel's size. Colours come last, because applyColours() finds its widgets by object
 * name, and they are set again when the palette changes. Each time the box is shown it is centred
 * on its screen and then fitted into it.
 */
#include "document/aboutdialog.h"

#include "platform/appearance.h"
#include "platform/regional.h"
#include "platform/screenfit.h"
#include "version.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// The memory is read once, here, so the figures stand still while the box is open. The other
// constructor takes them from its caller.
AboutDialog::AboutDialog(QWidget* parent) : AboutDialog(kladomer::ReadMemoryStatus(), parent) {}

AboutDialog::AboutDialog(const kladomer::MemoryStatus& memory, QWidget* parent) : QDialog(parent)
{
    build(memory);
}

// One entry is one line of the box: build() joins them with line breaks and the view never wraps,
// so the longest entry sets the least width the text needs. An empty string gives a blank line.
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
        QStringLiteral("kladomer@kladomer.cz"),
        QStringLiteral("https://kladomer.cz/"),
    };
}

namespace {

/// The designed panel: 281 by 265 pixels at (8, 8), its children placed
/// from its corner.
constexpr int DesignedPanelWidth = 281;
constexpr int DesignedPanelHeight = 265;

/// The description, centred line by line, each line whole: no wrapping, no
/// scroll bars, the area as large as its text needs, never smaller than
/// designed.
QTextEdit* AddDescription(QWidget* panel, const QString& lines)
{
    auto* description = new QTextEdit(panel);
    description->setObjectName(QStringLiteral("descriptionView"));
    description->setFrameShape(QFrame::NoFrame);
    description->setReadOnly(true);
    description->setLineWrapMode(QTextEdit::NoWrap);
    description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description->setPlainText(lines);
    QTextCursor cursor(description->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Merging sets the alignment alone and leaves the rest of each block's format. It has to
    // follow setPlainText(), which replaces the blocks.
    cursor.mergeBlockFormat(centred);
    QTextDocument* text = description->document();
    // Without a set width the document reports the width of its widest line, which is what has to
    // be measured here.
    text->setTextWidth(-1);
    const QSizeF textSize(text->idealWidth() + 2 * text->documentMargin(), text->size().height());
    // Fractions are rounded up, since a cut-off pixel could not be scrolled to. A text 250.3 wide
    // gives 251 + 2 = 253, more than the designed 249; a narrower one keeps 249.
    description->setGeometry(16, 48, std::max(249, int(std::ceil(textSize.width())) + 2),
                             std::max(177, int(std::ceil(textSize.height())) + 2));
    // Centring needs a width to centre in, so the layout gets the final one once the view has its
    // size.
    text->setTextWidth(description->viewport()->width());
    return description;
}

/// The two memory figures from `top` down: captions right-aligned to one
/// edge, figures left-aligned from it.  The first is the memory programs can
/// still have (the kernel's available memory), the figure that tells on
/// Linux how much room the machine has left.
void AddMemoryRows(QWidget* panel, const kladomer::MemoryStatus& memory, int top)
{
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    auto* freeResourcesCaption = new QLabel(QStringLiteral("Volná paměť: "), panel);
    freeResourcesCaption->setObjectName(QStringLiteral("freeMemoryCaption"));
    auto* freeResources = new QLabel(QString::fromStdString(kladomer::FreeMemoryText(memory, separators)), panel);
    freeResources->setObjectName(QStringLiteral("freeMemoryLabel"));
    auto* physicalMemoryCaption = new QLabel(QStringLiteral("Nainstalovaná paměť: "), panel);
    physicalMemoryCaption->setObjectName(QStringLiteral("physicalMemoryCaption"));
    auto* physicalMemory = new QLabel(
        QString::fromStdString(kladomer::PhysicalMemoryText(memory, separators)), panel);
    physicalMemory->setObjectName(QStringLiteral("physicalMemoryLabel"));
    // The labels take the size of their text here; the widths and heights read below depend on it.
    for (QLabel* label : {freeResourcesCaption, freeResources, physicalMemoryCaption, physicalMemory})
        label->adjustSize();
    // The wider caption decides the common edge. At 120 pixels it is 24 + 120 = 144, so that
    // caption starts at 24; at 100 the designed 136 holds and it starts at 36.
    const int captionRight = std::max(136, 24 + std::max(freeResourcesCaption->width(), physicalMemoryCaption->width()));
    const int rowHeight = std::max({16, freeResourcesCaption->height(), freeResources->height()});
    // A description of the least height ends at 48 + 177 = 225, so the rows start there; a taller
    // one pushes them down.
    const int firstRow = std::max(224, top);
    freeResourcesCaption->move(captionRight - freeResourcesCaption->width(), firstRow);
    freeResources->move(captionRight, firstRow);
    physicalMemoryCaption->move(captionRight - physicalMemoryCaption->width(), firstRow + rowHeight);
    physicalMemory->move(captionRight, firstRow + rowHeight);
}

/// The panel as large as its children need, never smaller than designed;
/// the name, the version and the description stay centred in it.
QSize FitPanel(QFrame* panel, QWidget* productName, QWidget* version, QWidget* description)
{
    int panelWidth = DesignedPanelWidth;
    int panelHeight = DesignedPanelHeight;
    // Direct children only: deeper widgets, such as the text view's viewport, have coordinates
    // relative to their own parents. QRect's right() and bottom() are the last pixel inside, hence
    // the + 1 before the margins of 16 and 8.
    for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        panelWidth = std::max(panelWidth, child->geometry().right() + 1 + 16);
        panelHeight = std::max(panelHeight, child->geometry().bottom() + 1 + 8);
    }
    panel->resize(panelWidth, panelHeight);
    // Half the growth goes to each side. A description 300 wide at 16 makes the panel 332, so the
    // name and version move right by (332 - 281) / 2 = 25. The icon and memory rows stay where
    // they are.
    const int shift = (panelWidth - DesignedPanelWidth) / 2;
    productName->move(productName->x() + shift, productName->y());
    version->move(version->x() + shift, version->y());
    // Placed from its own width and not by the shift, because the description may itself be what
    // widened the panel: 300 in 332 lands at 16 again.
    description->move(16 + (panelWidth - 32 - description->width()) / 2, description->y());
    return {panelWidth, panelHeight};
}

} // namespace

void AboutDialog::build(const kladomer::MemoryStatus& memory)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("O programu Kladomer"));
    // To be set before the box is shown, as setWindowFlags() hides a visible window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    // Set before any child exists, so that the children inherit it and are measured with it. Where
    // this face is not installed Qt substitutes another, and the measured sizes follow that one.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, DesignedPanelWidth, DesignedPanelHeight);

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
    productName->move(88, 8);
    productName->adjustSize();

    // The two literals are joined at compile time, so KLADOMER_VERSION must be a string literal.
    auto* version = new QLabel(QStringLiteral("Verze " KLADOMER_VERSION), panel);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->move(128, 32);
    version->adjustSize();

    QTextEdit* description = AddDescription(panel, DescriptionLines().join(QLatin1Char('\n')));
    AddMemoryRows(panel, memory, description->geometry().bottom() + 1);
    const QSize panelSize = FitPanel(panel, productName, version, description);

    // The 17 is the panel's offset of 8 plus 9 on the right; the 46 leaves room for the button. A
    // panel of 321 by 300 gives a box of 338 by 354.
    const QSize box(std::max(298, panelSize.width() + 17), std::max(311, panelSize.height() + 8 + 46));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // Follows the box's growth: half of it sideways, all of it downwards. In a box of 338 by 354
    // the button stands at (138, 325), 17 pixels below the panel's end at 308.
    ok->setGeometry(118 + (box.width() - 298) / 2, 282 + box.height() - 311, 65, 26);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(box);
    applyColours();
}

// Starts from the application's palette, not the dialog's own, so a repeated call never builds on
// colours set by an earlier one. A widget that is not found is skipped.
void AboutDialog::applyColours()
{
    // The designed navy name and silver description where the desktop's
    // colours read on them (4.5 : 1 or better), otherwise the palette's own
    // roles: a dark theme gets its light text on its dark ground.
    const QPalette desktop = QApplication::palette(this);
    const QColor ground = desktop.color(QPalette::Window);
    const QColor ink = desktop.color(QPalette::WindowText);
    const QColor navy(0, 0, 128);
    const QColor silver(192, 192, 192);
    const auto setRoles = [](QWidget* widget, QPalette::ColorRole groundRole, const QColor& g, QPalette::ColorRole inkRole,
                             const QColor& i) {
        QPalette palette = widget->palette();
        // All three groups get the same pair, so the colours hold when the window loses the focus.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, groundRole, g);
            palette.setColor(group, inkRole, i);
        }
        widget->setPalette(palette);
    };
    if (auto* name = findChild<QLabel*>(QStringLiteral("productNameLabel")))
        setRoles(name, QPalette::Window, ground, QPalette::WindowText,
                 kladomer::ContrastRatio(navy, ground) >= 4.5 ? navy : ink);
    if (auto* description = findChild<QTextEdit*>(QStringLiteral("descriptionView"))) {
        const QColor text = desktop.color(QPalette::Text);
        // Ground and ink change together: the desktop's text colour goes with silver, the window's
        // text colour with the window's ground. Mixing the pairs would void the contrast check.
        if (kladomer::ContrastRatio(text, silver) >= 4.5)
            setRoles(description, QPalette::Base, silver, QPalette::Text, text);
        else
            setRoles(description, QPalette::Base, ground, QPalette::Text, ink);
    }
}

void AboutDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The flag keeps a palette change that arrives while the colours are being set from starting
    // another pass.
    if (event->type() == QEvent::PaletteChange && !applyingColours_) {
        applyingColours_ = true;
        applyColours();
        applyingColours_ = false;
    }
}

void AboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* where = screen()) {
        // The frame includes the title bar, and move() places the frame's corner, so the whole
        // window is centred in the area the desktop leaves free.
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    // A box taller than a small screen at a large scale keeps its title bar
    // and as much of itself as fits inside.
    kladomer::FitIntoAvailableScreen(this);
}
