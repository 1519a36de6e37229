#pragma once
// The About box: name, version, what the program determines, the contact
// of the package, and two memory figures of the machine (free and installed
// memory) taken once at start-up.

#include "document/meminfo.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QTextEdit;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    /// Reads the machine's memory status once, now.
    explicit AboutDialog(QWidget* parent = nullptr);
    /// Shows the given memory status (for tests).
    explicit AboutDialog(const kladomer::MemoryStatus& memory, QWidget* parent = nullptr);

    /// The 22 lines of the description.
    static QStringList DescriptionLines();

protected:
    /// The box opens in the middle of the screen, wherever its owner is.
    void showEvent(QShowEvent* event) override;
    /// A theme changed while the program runs gets its colours again.
    void changeEvent(QEvent* event) override;

private:
    void build(const kladomer::MemoryStatus& memory);
    /// The name and the description in colours that read on the desktop's
    /// ground.
    void applyColours();
    bool applyingColours_ = false;
};
