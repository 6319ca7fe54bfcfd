/*
 * Holds the fixed Italian texts and exercise code words of the four operations, looked up by
 * operation index. The functions share no state and can be called in any order; what ties them
 * together is the numbering in OperationOf, which a new or moved operation must follow in all
 * three.
 */
#include "var1.h"

// The list is positional and does not use the OperationOf constants, so its order must be kept in
// step with them by hand: index 2 gives "Moltiplicazioni" because Multiplication is 2.
QStringList OperationItems() {
    return {QStringLiteral("Addizioni"), QStringLiteral("Sottrazioni"), QStringLiteral("Moltiplicazioni"),
            QStringLiteral("Divisioni")};
}

QStringList LevelCatalogue(int operation) {
    switch (operation) {
    case OperationOf::Addition:
        return {QStringLiteral("Due cifre senza riporto"),
                QStringLiteral("Due cifre (risultato < 100)"),
                QStringLiteral("Due cifre"),
                QStringLiteral("Tre cifre (risultato < 1000)"),
                QStringLiteral("Tre cifre"),
                QStringLiteral("Tre cifre (anche decimali)"),
                QStringLiteral("Cinque cifre"),
                QStringLiteral("Cinque cifre e tre addendi"),
                QStringLiteral("Cifre da incolonnare")};
    case OperationOf::Subtraction:
        return {QStringLiteral("Due cifre senza prestito"),
                QStringLiteral("Due cifre"),
                QStringLiteral("Tre cifre"),
                QStringLiteral("Tre cifre (anche decimali)"),
                QStringLiteral("Cinque cifre"),
                QStringLiteral("Con prestito a catena"),
                QStringLiteral("Cifre da incolonnare")};
    // The lists differ in length: six texts here, seven for subtraction, nine for addition and
    // division. A level number such as 8 therefore has a text under addition but none here.
    case OperationOf::Multiplication:
        return {QStringLiteral("Due cifre per una"),
                QStringLiteral("Tre cifre per una"),
                QStringLiteral("Tre cifre per due"),
                QStringLiteral("Quattro cifre per due"),
                QStringLiteral("Cinque cifre per due (con decimali)"),
                QStringLiteral("Cinque cifre per tre (con decimali)")};
    case OperationOf::Division:
        return {QStringLiteral("Due cifre diviso una"),
                QStringLiteral("Tre cifre diviso una"),
                QStringLiteral("Quattro cifre diviso una"),
                QStringLiteral("Tre cifre diviso due (facile)"),
                QStringLiteral("Quattro cifre diviso due (facile)"),
                QStringLiteral("Quattro cifre diviso due"),
                QStringLiteral("Cinque cifre diviso due (con virgola al dividendo)"),
                QStringLiteral("Cinque cifre diviso due(con virgola)"),
                QStringLiteral("Cinque cifre diviso tre (con virgola)")};
    default:
        return {};
    }
}

// These words are separate from the window's texts, so rewording "Sottrazioni" there leaves
// "SOTTRAZ" as it is.
QByteArray BaseCode(int operation) {
    switch (operation) {
    case OperationOf::Addition: return "ADDIZIONI";
    case OperationOf::Subtraction: return "SOTTRAZ";
    case OperationOf::Multiplication: return "MOLTIPL";
    case OperationOf::Division: return "DIVISIONI";
    // An unknown operation gives an empty array, not an error.
    default: return {};
    }
}
