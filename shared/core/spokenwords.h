// What the voice says for a text of the suite: numbers, decimals and fractions in Italian
// words, the signs of the operations as the pupil says them, the units of measure by name,
// and none of the screen's capitals and odd blanks ("Quanto fa 7 per 8 ?" becomes
// "Quanto fa sette per otto?"). QtCore only; the voice itself lives in shared/voice.
#pragma once

#include <QString>
#include <optional>

// A whole number in words: "zero", "diciassette", "ventuno", "centotto", "centottanta",
// "milleuno", "ventunmila", "ventitré milioni quattrocentomila", "sei miliardi novecentoventi
// milioni". Numbers of more than twelve digits (no program shows one) are said digit by digit.
QString NumberWords(long long n);

// A decimal number from its two digit texts: "venticinque virgola quarantacinque". The zeros
// that open the decimals are said one by one, the rest as a number: 0,05 "zero virgola zero
// cinque", 3,10 "tre virgola dieci".
QString DecimalWords(const QString& integerDigits, const QString& fractionDigits);

// A fraction as it is read: the numerator, then the denominator as an ordinal ("un mezzo",
// "tre quarti", "sette noni", "undici ventesimi", "sette millesimi"); above a hundred, but for
// a thousand, "tre su duecentocinquanta".
QString FractionWords(long long numerator, long long denominator);

// A unit of measure of the suite ("cm", "Km", "hl", "Mg (t)", "Mg", "kg", ...).
struct UnitName {
    QString singular;  // "centimetro"
    QString plural;    // "centimetri"
    bool feminine = false;  // "tonnellata": "una", "quante"
};
std::optional<UnitName> FindUnit(const QString& unit);

// The whole text as words to say. Lines (CR, LF or both) become sentences, or go on with the
// sentence before them after a comma when they begin with a small letter; a fraction written
// over three lines (numerator, a bar of dashes with perhaps a sign after it, denominator) is
// read as one fraction. "x", ":", "-", "+" between numbers are "per", "diviso", "meno",
// "più"; "=" is "fa" after an operation and "uguale" otherwise, and is not said at the end of
// a question ("340x 1000=" is "trecentoquaranta per mille"); "<" and ">" are "è minore di"
// and "è maggiore di". "3/4 : 9 = 12", the number whose three quarters are 9, is said as what
// it means: "i tre quarti di dodici fanno nove". A unit after a number is said by name ("di"
// after millions), 1 agrees with the noun after it ("una cifra"), a word in capitals is said
// in small letters, "E'" and a lone "é" as "è", "puo" as "può".
QString SpokenWords(const QString& text);
