// The words the voice says: numbers, decimals, fractions, units and whole texts of the suite,
// each expected value written out by hand.
#include "core/spokenwords.h"

#include <gtest/gtest.h>

// googletest looks for PrintTo in the namespace of the printed type, so this one stays global,
// like QString, and outside the unnamed namespace below. With it a failed comparison shows the two
// texts in quotes and not as a list of characters.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The number is a long long because the cases go past 32 bits, up to 1000000000000. The words are
// UTF-8, since they hold accents such as the one in "ventitré".
struct NumberCase {
    long long n;
    const char* words;
};

// Shows the parameter as its number when a case fails. It stands in the same namespace as its
// struct, where googletest finds it; otherwise the raw bytes of the struct would be printed,
// pointer included.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.n; }

class NumberWordsTest : public ::testing::TestWithParam<NumberCase> {};

// The expected words go through fromUtf8, so an accented letter counts as one character and is
// compared as such.
TEST_P(NumberWordsTest, SaysTheNumber) { EXPECT_EQ(NumberWords(GetParam().n), QString::fromUtf8(GetParam().words)); }

// The cases sit where Italian joins words irregularly. "venti" loses its vowel before "uno" and
// "otto" (21, 28), while "cento" keeps it before "uno" (101) and loses it before "ottanta" (180).
// 1000 is "mille" but 2000 is "duemila", and 21000 shortens "ventuno" to "ventunmila". Thousands
// are written in one word with what follows, whereas millions and billions stand apart: 2000003 is
// "due milioni tre". 999999999999 is the largest number here said by its groups; the next one,
// 1000000000000, is said digit by digit.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberWordsTest,
    ::testing::Values(NumberCase{0, "zero"}, NumberCase{1, "uno"}, NumberCase{10, "dieci"}, NumberCase{11, "undici"},
                      NumberCase{16, "sedici"}, NumberCase{17, "diciassette"}, NumberCase{21, "ventuno"},
                      NumberCase{23, "ventitré"}, NumberCase{28, "ventotto"}, NumberCase{56, "cinquantasei"},
                      NumberCase{100, "cento"}, NumberCase{101, "centouno"}, NumberCase{103, "centotré"},
                      NumberCase{180, "centottanta"}, NumberCase{340, "trecentoquaranta"}, NumberCase{1000, "mille"},
                      NumberCase{1001, "milleuno"}, NumberCase{2000, "duemila"}, NumberCase{3003, "tremilatré"},
                      NumberCase{21000, "ventunmila"}, NumberCase{47000, "quarantasettemila"},
                      NumberCase{2545, "duemilacinquecentoquarantacinque"},
                      NumberCase{999999, "novecentonovantanovemilanovecentonovantanove"},
                      NumberCase{1000000, "un milione"}, NumberCase{2000003, "due milioni tre"},
                      // "cento" elides before "otto" as before "ottanta".
                      NumberCase{108, "centotto"}, NumberCase{208, "duecentotto"}, NumberCase{188, "centottantotto"},
                      NumberCase{108000, "centottomila"}, NumberCase{800, "ottocento"},
                      // "tre" closing a word keeps its accent before "milioni" too, and only there.
                      NumberCase{23400000, "ventitré milioni quattrocentomila"},
                      NumberCase{103000003, "centotré milioni tre"}, NumberCase{3000000, "tre milioni"},
                      NumberCase{23000, "ventitremila"}, NumberCase{1003, "milletré"},
                      // Up to the ten digits of ulmo's largest conversions, and beyond.
                      NumberCase{1000000000, "un miliardo"},
                      NumberCase{1234567890,
                                 "un miliardo duecentotrentaquattro milioni cinquecentosessantasettemilaottocentonovanta"},
                      NumberCase{6920000000, "sei miliardi novecentoventi milioni"},
                      NumberCase{23000001000, "ventitré miliardi mille"},
                      NumberCase{999999999999, "novecentonovantanove miliardi novecentonovantanove milioni "
                                               "novecentonovantanovemilanovecentonovantanove"},
                      NumberCase{1000000000000, "uno zero zero zero zero zero zero zero zero zero zero zero zero"}));

// Both parts are digits kept as text, because a number would lose the zeros that have to be said:
// as numbers, the decimals "05" and "5" would be the same.
struct DecimalCase {
    const char* integer;
    const char* fraction;
    const char* words;
};

// The comma is added for the printed case name alone; DecimalWords gets the two parts separately.
void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.integer << "," << c.fraction; }

class DecimalWordsTest : public ::testing::TestWithParam<DecimalCase> {};

// The digits are plain ASCII, so fromLatin1 is enough for them, while the expected words are
// decoded as UTF-8 like those of the other tables.
TEST_P(DecimalWordsTest, SaysTheDecimals) {
    EXPECT_EQ(DecimalWords(QString::fromLatin1(GetParam().integer), QString::fromLatin1(GetParam().fraction)),
              QString::fromUtf8(GetParam().words));
}

// Zeros at the start of the decimals are said one by one and the rest is said as a whole number:
// "00037" gives "zero zero zero" and then "trentasette". A zero at the end belongs to that number
// and is not dropped, so 3,10 is "tre virgola dieci" and not "tre virgola uno".
INSTANTIATE_TEST_SUITE_P(Decimals, DecimalWordsTest,
                         ::testing::Values(DecimalCase{"0", "05", "zero virgola zero cinque"},
                                           DecimalCase{"3", "10", "tre virgola dieci"},
                                           DecimalCase{"25", "45", "venticinque virgola quarantacinque"},
                                           DecimalCase{"0", "00037", "zero virgola zero zero zero trentasette"},
                                           DecimalCase{"47", "3", "quarantasette virgola tre"}));

// The two terms are passed as they are written, with no reduction: 2/2 must come out as "due
// mezzi" and not as one.
struct FractionCase {
    long long numerator, denominator;
    const char* words;
};

void PrintTo(const FractionCase& c, std::ostream* os) { *os << c.numerator << "/" << c.denominator; }

class FractionWordsTest : public ::testing::TestWithParam<FractionCase> {};

// Numerator first, then denominator. Both are whole numbers, so swapping them would still compile
// and would ask for another fraction.
TEST_P(FractionWordsTest, SaysTheFraction) {
    EXPECT_EQ(FractionWords(GetParam().numerator, GetParam().denominator), QString::fromUtf8(GetParam().words));
}

// A numerator of 1 is said "un" and takes the singular, other numerators take the plural: 1/3 is
// "un terzo", 3/4 "tre quarti". Denominators up to 10 have names of their own; from 11 the number
// loses its last vowel before "-esimo", as in "undicesimo", but 23 and 26 keep theirs:
// "ventitreesimo", "ventiseiesimi". Past 100 the two numbers are joined by "su", so 3/101 is "tre
// su centouno", while 1000 has its name again and 2000 has not.
INSTANTIATE_TEST_SUITE_P(
    Fractions, FractionWordsTest,
    ::testing::Values(FractionCase{1, 2, "un mezzo"}, FractionCase{2, 2, "due mezzi"}, FractionCase{1, 3, "un terzo"},
                      FractionCase{3, 4, "tre quarti"}, FractionCase{5, 6, "cinque sesti"},
                      FractionCase{7, 9, "sette noni"}, FractionCase{1, 10, "un decimo"},
                      FractionCase{1, 11, "un undicesimo"}, FractionCase{4, 17, "quattro diciassettesimi"},
                      FractionCase{11, 20, "undici ventesimi"}, FractionCase{4, 21, "quattro ventunesimi"},
                      FractionCase{1, 23, "un ventitreesimo"}, FractionCase{5, 26, "cinque ventiseiesimi"},
                      FractionCase{9, 100, "nove centesimi"}, FractionCase{3, 101, "tre su centouno"},
                      FractionCase{3, 250, "tre su duecentocinquanta"},
                      // Thousandths by name, as tenths and hundredths.
                      FractionCase{7, 1000, "sette millesimi"}, FractionCase{1, 1000, "un millesimo"},
                      FractionCase{7, 2000, "sette su duemila"}));

// The text is what a program shows, with its own line breaks and odd spacing; the words are what
// must be said for it. Both are UTF-8.
struct TextCase {
    const char* text;
    const char* words;
};

// The text is printed as it stands, so a carriage return in it reaches the terminal unescaped when
// a case fails.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Shared by the four tables below, whose prefixes keep the test names apart. In the stacked
// fractions the numerator, the dashes and the denominator are on three lines and the operation
// stands beside the dashes, so "3\r----  x 12 = 9\r4" is 3/4 x 12 = 9. A ":" there has two
// readings, told apart by the result: 8/2 : 2 = 2 holds as a division, 4 : 2 = 2, whereas 3/4 : 9
// = 12 holds only the other way round, 9 : 3/4 = 12, and is said as three quarters of 12.
class SpokenWordsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SpokenWordsTest, SaysTheText) {
    EXPECT_EQ(SpokenWords(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().words));
}

// Signs become words even when no blank separates them from the number: "340x 1000=" has "x" said
// as "per", and ":" is said as "diviso". Units are said in full and in the plural here, and "Mg
// (t)" names one unit twice but is said once, as "tonnellate". Blanks at the start of a text and
// before the question mark disappear.
INSTANTIATE_TEST_SUITE_P(
    Questions, SpokenWordsTest,
    ::testing::Values(TextCase{"Quanto fa 7 per 8 ?", "Quanto fa sette per otto?"},
                      TextCase{"Quanto fa 56 diviso 8 ?", "Quanto fa cinquantasei diviso otto?"},
                      TextCase{"7 + 5", "sette più cinque"}, TextCase{"12 - 3", "dodici meno tre"},
                      // The operations by 10, 100, 1000: the closing "=" asks, it is not said.
                      TextCase{"340x 1000=", "trecentoquaranta per mille"},
                      TextCase{"0,45: 100=", "zero virgola quarantacinque diviso cento"},
                      TextCase{"25,45 m =", "venticinque virgola quarantacinque metri"},
                      TextCase{"47 Mg (t) =", "quarantasette tonnellate"},
                      TextCase{"     Le tabelline", "Le tabelline"}));

// After an operation "=" is said "fa", between two measures it is "uguale". The unit agrees with
// its number, so 1 m is "un metro" and 1 Mg, being feminine, "una tonnellata". A decimal point is
// said "virgola" like a comma: 0.07 is "zero virgola zero sette". The escapes \xC3\xA9 are the
// UTF-8 bytes of "é", which standing alone must be said as the verb "è". A carriage return before
// a new calculation ends the sentence with a full stop.
INSTANTIATE_TEST_SUITE_P(
    Explanations, SpokenWordsTest,
    ::testing::Values(
        TextCase{"7 x 3 = 21", "sette per tre fa ventuno"}, TextCase{"21 : 7 = 3", "ventuno diviso sette fa tre"},
        TextCase{"7 + 5 = 12", "sette più cinque fa dodici"},
        TextCase{"345x 10= 3450", "trecentoquarantacinque per dieci fa tremilaquattrocentocinquanta"},
        // A conversion's "=" is no operation.
        TextCase{"25,45 m = 2545 cm",
                 "venticinque virgola quarantacinque metri uguale duemilacinquecentoquarantacinque centimetri"},
        TextCase{"47 Mg  = 47000 kg", "quarantasette tonnellate uguale quarantasettemila chilogrammi"},
        TextCase{"100 cm = 1 m", "cento centimetri uguale un metro"},
        TextCase{"1 Mg (t) = 1000 kg", "una tonnellata uguale mille chilogrammi"},
        TextCase{"3 hl = 300 l", "tre ettolitri uguale trecento litri"},
        TextCase{"3 Km = 30000 dm", "tre chilometri uguale trentamila decimetri"},
        TextCase{"Al numeratore va 7 - 3 = 4", "Al numeratore va sette meno tre fa quattro"},
        TextCase{"No, 12 : 4 = 3", "No, dodici diviso quattro fa tre"},
        TextCase{"No, 12 va diviso per 4", "No, dodici va diviso per quattro"},
        TextCase{"la frazione complementare \xC3\xA9 4/7", "la frazione complementare è quattro settimi"},
        TextCase{"Il numero decimale corrispondente \xC3\xA9 0.07",
                 "Il numero decimale corrispondente è zero virgola zero sette"},
        TextCase{"la frazione corrispondente \xC3\xA9 4735/1000",
                 "la frazione corrispondente è quattromilasettecentotrentacinque millesimi"},
        TextCase{"il numero da riportare era 1", "il numero da riportare era uno"},
        // Whole millions and billions take "di" before a unit.
        TextCase{"25000000 cm", "venticinque milioni di centimetri"},
        TextCase{"1000000 m = 1000 km", "un milione di metri uguale mille chilometri"},
        TextCase{"2500000 cm", "due milioni cinquecentomila centimetri"},
        TextCase{"69200 Mg  = 6920000000 dag",
                 "sessantanovemiladuecento tonnellate uguale sei miliardi novecentoventi milioni di decagrammi"},
        // The borrowing explanation's "puo" is "può".
        TextCase{"3 - 7 non si puo fare. Si prende in prestito una decina da 5\r13 - 7 = 6",
                 "tre meno sette non si può fare. Si prende in prestito una decina da cinque. tredici meno sette fa sei"},
        // A pause before what is written down.
        TextCase{"7 x 8 = 56 e 3 che riportavo fa 59 scrivo 9 e porto 5",
                 "sette per otto fa cinquantasei e tre che riportavo fa cinquantanove, scrivo nove e porto cinque"},
        TextCase{"9 + 8 = 17 e 4 che riportavo fa 21 scrivo 1 e porto 2",
                 "nove più otto fa diciassette e quattro che riportavo fa ventuno, scrivo uno e porto due"}));

// Fractions written over three lines, as frazioni's explanations and comparisons write them.
INSTANTIATE_TEST_SUITE_P(
    StackedFractions, SpokenWordsTest,
    ::testing::Values(TextCase{"3\r----  x 12 = 9\r4", "tre quarti per dodici fa nove"},
                      // The number from its fraction: 12 is the number whose three quarters are 9.
                      TextCase{"3\r----  : 9 = 12\r4", "i tre quarti di dodici fanno nove"},
                      TextCase{"3\r----  : 12 = 16\r4", "i tre quarti di sedici fanno dodici"},
                      TextCase{"1\r----  : 4 = 12\r3", "un terzo di dodici fa quattro"},
                      TextCase{"8\r----  : 16 = 18\r9", "gli otto noni di diciotto fanno sedici"},
                      TextCase{"3/4 : 9 = 12", "i tre quarti di dodici fanno nove"},
                      // A true division of a fraction is said as it stands.
                      TextCase{"8/2 : 2 = 2", "otto mezzi diviso due fa due"},
                      TextCase{"3\r-----  <\r4\n5\r-----\r6", "tre quarti è minore di cinque sesti"},
                      TextCase{"9\r------    >\r2\n7\r------\r9", "nove mezzi è maggiore di sette noni"},
                      TextCase{"4\r-----  =\r8\n1\r-----\r2", "quattro ottavi è uguale a un mezzo"}));

// Capitals, odd blanks and lines.
INSTANTIATE_TEST_SUITE_P(
    Writing, SpokenWordsTest,
    ::testing::Values(TextCase{"NON E' QUESTO IL POSTO DELLA VIRGOLA !", "Non è questo il posto della virgola!"},
                      TextCase{"Ops!\rRIPROVA", "Ops! Riprova"}, TextCase{"Hai scordato la virgola!", "Hai scordato la virgola!"},
                      TextCase{"Il tuo voto: 4\nMolto bene!\nRisposte esatte: 7 su 10\nErrori: 3",
                               "Il tuo voto: quattro. Molto bene! Risposte esatte: sette su dieci. Errori: tre"},
                      TextCase{"Tempo scaduto!\r\nEcco la risposta giusta:\r\n7 x 0 = 0",
                               "Tempo scaduto! Ecco la risposta giusta: sette per zero fa zero"},
                      TextCase{"SI PU0' ESEGUIRE LA DIVISIONE COSI' COM'E'", "Si può eseguire la divisione così com'è"},
                      TextCase{"IL DIVISORE HA 2 CIFRE DECIMALI\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 100",
                               "Il divisore ha due cifre decimali. Dividendo e divisore vanno moltiplicati per cento"},
                      // 1 agrees with a feminine noun after it.
                      TextCase{"IL DIVISORE HA 1 CIFRA DECIMALE\rDIVIDENDO E DIVISORE VANNO MOLTIPLICATI PER 10",
                               "Il divisore ha una cifra decimale. Dividendo e divisore vanno moltiplicati per dieci"},
                      TextCase{"1 seduta", "una seduta"},
                      // A line that begins with a small letter goes on with the sentence.
                      TextCase{"NO, \xC3\xA9 necessario cominciare con 125 : 5\rperch\xC3\xA9 12 \xC3\xA9 minore di 5",
                               "No, è necessario cominciare con centoventicinque diviso cinque, perché dodici è minore di cinque"},
                      TextCase{"7 x 8 = 56\r e 3 che riportavo fa 59\rper arrivare a 62 mi manca 3: scrivo 3 e porto 6",
                               "sette per otto fa cinquantasei, e tre che riportavo fa cinquantanove, per arrivare a "
                               "sessantadue mi manca tre: scrivo tre e porto sei"},
                      TextCase{"PERCHE' NON C'E' UN NUMERO", "Perché non c'è un numero"},
                      TextCase{"un po' d'acqua", "un po' d'acqua"},
                      TextCase{"Scegli \"Addizioni\".", "Scegli Addizioni."}, TextCase{"", ""},
                      TextCase{" \r\n ", ""}));

}  // namespace
