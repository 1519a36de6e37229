#pragma once
// What the window's commands say through message boxes: the computation's
// range and conversion messages, and the UTF-8 texts of the core as Qt
// strings.

#include <string_view>

#include <QString>

#include "compute/compute.h"

class QWidget;

/// A UTF-8 text of the computation as shown by the window.
inline QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

/// The compute command's and the input step's messages as message boxes
/// over `window`.
class WindowFeedback final : public kladomer::ComputeFeedback {
public:
    explicit WindowFeedback(QWidget* window) : window_(window) {}
    void RangeMessage(std::string_view text) override;
    void ConversionFailed(std::string_view message) override;

private:
    QWidget* window_;
};
