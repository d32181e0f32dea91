#pragma once
// The whole polygon library, for the sources of mirn_polygon_oracle alone.
#include "excavation/polygon_oracle.h"

// The library's own code warns of values it sets before use, and of
// headers of its own it still includes.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#pragma GCC diagnostic pop
