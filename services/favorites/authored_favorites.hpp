#pragma once
// The favourites that ship with the museum, for the Tonnetz (2), Zazuze-4Z (4) and cube-dance
// (5) rooms, in the order the explore tab shows them. Those of the Tonnetz and Zazuze-4Z rooms
// name a playable song of the generated data set, which the room plays once it is open.
#include <vector>

#include "services/favorites/favorites.hpp"

namespace museum {

std::vector<FavoriteData*> AuthoredFavorites();

}  // namespace museum
