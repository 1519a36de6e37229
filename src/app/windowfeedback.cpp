/*
 * Shows the computation's range and conversion messages, converted from UTF-8, in message boxes
 * over the window.
 */
#include "app/windowfeedback.h"

#include "platform/prompts.h"

void WindowFeedback::RangeMessage(std::string_view text)
{
    kladomer::Prompts::current().information(window_, FromUtf8(text));
}

void WindowFeedback::ConversionFailed(std::string_view message)
{
    kladomer::ShowConversionError(window_, FromUtf8(message));
}
