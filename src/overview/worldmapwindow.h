#pragma once
// Overview map of the world with the point's marker.  A non-modal window,
// created hidden once and then only shown and hidden; each change from hidden
// to visible reads the main window's input fields afresh.

#include <functional>

#include <QWidget>

#include "input/readinput.h"

class QLabel;
class QPushButton;
class CzechMapWindow;

class WorldMapWindow : public QWidget {
    Q_OBJECT
public:
    /// `readMainWindow` returns the main window's input fields as they stand.
    explicit WorldMapWindow(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent = nullptr);
    void setCzechMap(CzechMapWindow* czechMap);

    /// Showing a window that is already visible only brings it to the front.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void showOtherMap();
    void closeMap();

private:
    void placeMarker();

    std::function<kladomer::InputPanel()> readMainWindow_;
    CzechMapWindow* czechMap_ = nullptr;
    QLabel* mapPicture = nullptr;
    QLabel* marker = nullptr;
    QPushButton* otherMapButton = nullptr;
    QPushButton* okButton = nullptr;
};
