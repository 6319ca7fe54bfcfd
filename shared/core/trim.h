// Cleaning of a typed answer before it is compared: everything before the first digit and
// after the last one goes; an answer with no digit at all becomes "0".
#pragma once

#include <QByteArray>

// Works on the whole answer, however long: the answer fields set no length limit, and an
// 8-bit length would make a 256-character answer look like an empty one.
void TrimToDigits(QByteArray& answer);
