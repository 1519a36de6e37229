#pragma once
// What the window program keeps from one run to the next, as a user expects
// to find it again: the input mode, the ticked series, the main window's
// place and size, and the folder of the last file chosen.  Nothing else is
// kept.  The file is Kladomer/Kladomer.conf in the user's settings folder
// (XDG_CONFIG_HOME, mostly ~/.config); a missing file, or one that cannot be
// read or holds anything unexpected, starts the program as a fresh install
// does, entry by entry.

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

#include "app/serieschoices.h"
#include "input/readinput.h"

namespace kladomer {

struct RememberedState {
    std::optional<InputMode> mode;
    /// The tick of each series, in the order of SeriesChoices; none where
    /// nothing valid is kept.
    std::array<std::optional<bool>, SeriesChoices.size()> series;
    /// QWidget::saveGeometry of the main window; empty when none.
    QByteArray geometry;
    /// An existing folder, or empty.
    QString lastFolder;
};

/// The settings file of the program.
QString RememberedStateFile();

RememberedState LoadRememberedState();

/// Writes `state` over the file (a file that could not be read is replaced).
/// False when it could not be written; the program goes on all the same.
bool SaveRememberedState(const RememberedState& state);

} // namespace kladomer
