// The hero's shot in the run: the comic's long ray cut down to a bolt, its tapered tail joined to
// its rounded head, so a shot in flight does not cover the hero who fired it.
#include <string>
#include <vector>

#include "art/ArtSets.h"
#include "art/Canvas.h"

namespace tr::art {

namespace {
constexpr size_t kTail = 26;  // columns of the ray's tapered end
constexpr size_t kHead = 14;  // columns of its front

const ArtPiece* Find(const std::vector<ArtPiece>& art, const std::string& name) {
  for (const ArtPiece& p : art)
    if (p.name == name) return &p;
  return nullptr;
}
}  // namespace

void AddBeamBoltArt(std::vector<ArtPiece>& art, const std::vector<AnimDef>& anims) {
  const AnimDef* ray = nullptr;
  for (const AnimDef& a : anims)
    if (a.state == "Anim_beam") ray = &a;
  if (!ray) return;
  const std::vector<std::string> frames = ray->frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    const ArtPiece* p = Find(art, frames[i]);
    if (!p || p->rows.empty() || p->rows.front().size() < kTail + kHead) continue;
    Grid bolt;
    for (const std::string& row : p->rows) bolt.push_back(row.substr(0, kTail) + row.substr(row.size() - kHead));
    // The shot's position is its head: contacts happen where the bolt's front is drawn.
    const int w = static_cast<int>(bolt.front().size()), h = static_cast<int>(bolt.size());
    AddPiece(art, "beam_bolt_" + std::to_string(i), w - 4, h / 2, std::move(bolt));
  }
}

}  // namespace tr::art
