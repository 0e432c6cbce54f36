#pragma once

#include <memory>

class SystemRepository;

// The road to the firm's server and the branch the signed-in user works in.
// Keeps nothing between calls.
class ServerConnection
{
public:
    ServerConnection() = delete;

    static std::shared_ptr<SystemRepository> system();
    // The signed-in user's branch, 1 when nobody is signed in; read afresh on
    // every use so it follows sign-in and logout at once.
    static int brid();
};
