/*
 * Maps slot numbers 1 to 5 onto five separate executive fields.
 */
#include "data/Target.h"

void Target::AddExec(const QString& text, int slot) {
    QString* const execSlots[] = {&ExecCEO, &Exec1, &Exec2, &Exec3, &Exec4};
    if (slot >= 1 && slot <= 5) *execSlots[slot - 1] = text;
}
