#pragma once
// Overview map of the Czech Republic with the point's marker and the name of
// its SMO-5 block.  A non-modal window, created hidden once and then only
// shown and hidden; each change from hidden to visible reads the main
// window's input fields afresh.

#include <functional>

#include <QWidget>

#include "input/readinput.h"

class QLabel;
class QPushButton;
class WorldMapWindow;

class CzechMapWindow : public QWidget {
    Q_OBJECT
public:
    /// `readMainWindow` returns the main window's input fields as they stand.
    explicit CzechMapWindow(std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent = nullptr);
    void setWorldMap(WorldMapWindow* worldMap);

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
    WorldMapWindow* worldMap_ = nullptr;
    QLabel* mapPicture = nullptr;
    QLabel* marker = nullptr;
    QLabel* blockNameLabel = nullptr;
    QPushButton* otherMapButton = nullptr;
    QPushButton* okButton = nullptr;
};
