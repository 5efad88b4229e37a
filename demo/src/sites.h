// The two sites of the demo and their pretty addresses: the game operator (login page, game)
// and the publisher (home page, recharge page). Constants only.
#pragma once

#include <vector>

#include "site_server.h"

namespace demo {

// "/" sends the browser to the login page "/micro"; "/game" is the game, whose address carries
// "client=2" and so starts the game window in the client.
std::vector<Route> OperatorRoutes();

// "/" is the publisher's home page; "/media.php?s=/Pay/index.html" its recharge page.
std::vector<Route> PublisherRoutes();

}  // namespace demo
