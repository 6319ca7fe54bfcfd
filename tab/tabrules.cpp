#include "tabrules.h"

QStringList TableKindItems() {
    return {QStringLiteral("tabellina della moltiplicazione"), QStringLiteral("tabellina della divisione")};
}

TimesFact DrawTimesFact(RandomSource& random, int fromTable, int toTable) {
    TimesFact f;
    f.Multiplier = random.Random(11);
    f.TableNumber = fromTable + random.Random(toTable - fromTable + 1);
    f.Product = f.TableNumber * f.Multiplier;
    return f;
}
