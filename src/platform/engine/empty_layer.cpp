// Keeps a layer library non-empty while its folder has no sources yet.
namespace engine::detail { int emptyLayerAnchor = 0; }
