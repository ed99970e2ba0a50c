/*
 * Defines the static slot, which is absent until claimed.
 */
#include "game/LeaderboardView.h"

tr::Ref<LeaderboardView> LeaderboardView::current;
