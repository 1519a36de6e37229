/*
 * Loads and saves the remembered state as an INI file through QSettings. Loading checks each entry
 * on its own and leaves its field unset when the check fails, so one bad value does not cost the
 * others. Saving rewrites the whole file from the given state. Unset fields get no key, which the
 * next load reads as unset again.
 */
#include "app/rememberedstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kladomer {
namespace {

// Accepts just the exact words SaveRememberedState writes: "true" and "false" give a value, while
// "1", "True" or a missing key give none.
std::optional<bool> ReadSwitch(const QSettings& settings, const char* key)
{
    const QString text = settings.value(QLatin1String(key)).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

} // namespace

QString RememberedStateFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Kladomer/Kladomer.conf");
}

RememberedState LoadRememberedState()
{
    RememberedState state;
    const QString path = RememberedStateFile();
    if (!QFileInfo(path).isFile())
        return state;
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return state;

    const QString mode = settings.value(QStringLiteral("input/mode")).toString();
    if (mode == QLatin1String("sjtsk"))
        state.mode = InputMode::Sjtsk;
    else if (mode == QLatin1String("geographic"))
        state.mode = InputMode::Geographic;
    for (size_t i = 0; i < state.series.size(); ++i)
        state.series[i] = ReadSwitch(settings, SeriesChoices[i].settingsKey);
    // QSettings marks a byte array in the INI text and restores its type; a plain string under
    // this key comes back as a QString and is ignored.
    const QVariant geometry = settings.value(QStringLiteral("window/geometry"));
    if (geometry.typeId() == QMetaType::QByteArray)
        state.geometry = geometry.toByteArray();
    const QString folder = settings.value(QStringLiteral("files/lastFolder")).toString();
    // A folder deleted since the last run is dropped here.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        state.lastFolder = folder;
    return state;
}

bool SaveRememberedState(const RememberedState& state)
{
    const QString path = RememberedStateFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    {
        // QSettings leaves a file it cannot read as it is; it holds nothing
        // the program could keep, so it goes.
        const QSettings existing(path, QSettings::IniFormat);
        if (existing.status() != QSettings::NoError)
            QFile::remove(path);
    }
    QSettings settings(path, QSettings::IniFormat);
    // Drops the old keys first, so that a field unset in `state` does not keep its earlier value.
    settings.clear();
    if (state.mode)
        settings.setValue(QStringLiteral("input/mode"),
                          *state.mode == InputMode::Sjtsk ? QStringLiteral("sjtsk") : QStringLiteral("geographic"));
    for (size_t i = 0; i < state.series.size(); ++i)
        if (state.series[i])
            settings.setValue(QLatin1String(SeriesChoices[i].settingsKey),
                              *state.series[i] ? QStringLiteral("true") : QStringLiteral("false"));
    if (!state.geometry.isEmpty())
        settings.setValue(QStringLiteral("window/geometry"), state.geometry);
    if (!state.lastFolder.isEmpty())
        settings.setValue(QStringLiteral("files/lastFolder"), state.lastFolder);
    // Writes now, so that the status below covers the write; otherwise it could happen in the
    // destructor, after the result is decided.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace kladomer
