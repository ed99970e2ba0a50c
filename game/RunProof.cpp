/*
 * Gives the shared `current` pointer its storage.
 */
#include "game/RunProof.h"

namespace game {
// Null until something sets it, so check before use.
RunProof* RunProof::current = nullptr;
}
