#pragma once
// The favourites that ship with the museum, for the Tonnetz (2), Zazuze-4Z (4) and cube-dance
// (5) rooms, in the order the explore tab shows them. None names a song yet.
#include <vector>

#include "services/favorites/favorites.hpp"

namespace museum {

std::vector<FavoriteData*> AuthoredFavorites();

}  // namespace museum
