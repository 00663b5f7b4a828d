/*
 * Binds the shared defaults to a function-local static reference, which later calls return
 * unchanged.
 */
#include "game/services/RemoteConfig.h"

#include "game/services/RemoteConfigDefaults.h"

namespace clackway {

const IRemoteConfig& RemoteConfig::Source() {
    static const IRemoteConfig& _config = RemoteConfigDefaults::Instance();
    return _config;
}

}  // namespace clackway
