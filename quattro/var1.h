// The four operations program's shared values: the chosen operation and level, the keys
// switch and the counters that the column sheet adds to the frame's session state, and the
// catalogue of levels that the setup window offers.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace OperationOf {
inline constexpr int Addition = 0;
inline constexpr int Subtraction = 1;
inline constexpr int Multiplication = 2;
inline constexpr int Division = 3;
inline constexpr int Count = 4;
}  // namespace OperationOf

struct QuattroState {
    int Operation = OperationOf::Addition;
    int Level = 1;             // 1..9, read when the sheet opens
    bool KeysEnabled = false;  // keys on the sheet are taken
    int CompletedCount = 0;
    int CarryTries = 0;
    int CarryErrors = 0;
    int PlacementTries = 0;
    int PlacementErrors = 0;
};

// "Addizioni", "Sottrazioni", "Moltiplicazioni", "Divisioni": the operations in index order.
QStringList OperationItems();
// The level texts of an operation, in order (empty for an operation outside 0..3).
QStringList LevelCatalogue(int operation);
// The word that starts the exercise code: "ADDIZIONI", "SOTTRAZ", "MOLTIPL", "DIVISIONI".
QByteArray BaseCode(int operation);
