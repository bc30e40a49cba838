// Bodies for the creature shape that no installed package pictures, painted here at a large size so that the
// creature sheet can fit and pose them like a picture cut from a file:
//   tortoise  a tortoise from the side, facing right: a domed shell of seamed plates over four stubby legs
//   gnats     a loose cloud of small dark flies with pale wings
#pragma once

#include <string>

#include "picture_file.h"

namespace datafile {

// The body named, with a clear background. Throws std::invalid_argument for a name it does not know.
RgbaPicture Painted_Body(const std::string& name);

}  // namespace datafile
