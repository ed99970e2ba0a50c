#include "game/Transition.h"

tr::Ref<Transition> Transition::instance;

void Transition::Action(const std::string& where, const std::string&, bool) { tr::World::Current().LoadScene(where); }
