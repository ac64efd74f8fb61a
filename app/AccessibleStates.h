#pragma once

// Qt Quick (through 6.7) reports no item as disabled to assistive technology: a disabled
// button reads as usable. installAccessibleStates() puts a factory in front of Qt Quick's
// that gives every accessible item the disabled state of its item, and otherwise answers
// exactly as Qt Quick does. Call it once the engine exists, before any document loads.

class QQmlEngine;

namespace corvale {

void installAccessibleStates(QQmlEngine &engine);

} // namespace corvale
