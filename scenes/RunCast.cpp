// The spawner at the right of the street and the cast it sends: grannies, cars, ninjas, items.
#include "scenes/Content.h"
#include "scenes/RunParts.h"

namespace scenes::run {

void BuildSpawner(tr::World&) {}

}  // namespace scenes::run
