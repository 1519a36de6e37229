#pragma once
// 8-bit text of report files: the Windows code pages that Czech report files
// come in, and the choice between UTF-8 and Windows-1250 for plain text.
// The two common tables are built in, so reading does not depend on the
// converters the Qt build happens to carry.

#include <QByteArrayView>
#include <QString>

namespace kladomer {

/// Decodes bytes in the Windows code page `codePage` (1250 Central European,
/// 1252 Western; other pages through Qt's converters when it has them,
/// otherwise as 1250).  Bytes the page leaves undefined become U+FFFD.
QString DecodeCodePage(QByteArrayView bytes, int codePage);

/// Decodes Windows-1250 bytes.
QString DecodeWindows1250(QByteArrayView bytes);

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF, no cut-off sequence at the end).
bool IsValidUtf8(QByteArrayView bytes);

/// The text of a plain-text report file: UTF-8 when the bytes are valid UTF-8
/// (a leading byte-order mark is dropped), otherwise Windows-1250.
QString DecodePlainText(QByteArrayView bytes);

} // namespace kladomer
