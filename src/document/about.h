#pragma once
// The About box: name, version, what the program determines, and two memory
// figures of the machine taken once at start-up.

#include <QDialog>

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};
