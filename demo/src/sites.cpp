/*
 * Fills the route tables that a SiteServer searches in order; an entry is path, query key, query
 * value, file, redirect.
 */
#include "sites.h"

namespace demo {

std::vector<Route> OperatorRoutes() {
  return {
      {"/", "", "", "", "/micro"},
      {"/micro", "", "", "micro.html", ""},
      {"/game", "", "", "game.html", ""},
  };
}

std::vector<Route> PublisherRoutes() {
  return {
      {"/", "", "", "index.html", ""},
      {"/media.php", "s", "/Pay/index.html", "pay.html", ""},
  };
}

}  // namespace demo
