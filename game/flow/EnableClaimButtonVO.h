#pragma once
// Presence flag: bound into the level-cleared scene when it should offer its claim button.

namespace clackway {

class EnableClaimButtonVO {};

}  // namespace clackway
