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

/// The text of a plain-text report file: UTF-16 (little or big endian) after
/// its byte-order mark, UTF-8 after the UTF-8 mark or when the bytes are
/// valid UTF-8, otherwise Windows-1250.  The mark itself is dropped; what is
/// not a character of the encoding becomes U+FFFD.
QString DecodePlainText(QByteArrayView bytes);

/// UTF-16 code units, two bytes each; a lone surrogate and a last odd byte
/// become U+FFFD.
QString DecodeUtf16(QByteArrayView bytes, bool littleEndian);

} // namespace kladomer
