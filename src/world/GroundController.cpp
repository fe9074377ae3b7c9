#include "world/GroundController.h"

#include "core/GameManager.h"

void GroundController::Start() {
    // A level's end parents a transition piece here: room for it now, not then.
    transform().ReserveChildren(transform().children().size() + 1);
    UpdateChunks();
}

void GroundController::UpdateChunks() {
    for (auto& part : chunkToSwap)
        if (GameObject* g = part.Get()) g->SetActive(true);
    if (GameObject* piece = transitionObject.Get()) {
        // The two pieces are shared by every segment: one that has since moved to another
        // segment is that segment's now and stays as it is.
        if (piece->transform().parent() == &transform()) piece->SetActive(false);
    }
    transitionObject.Reset();
    const bool odd = GameManager::CurrentLevel() % 2 != 0;
    if (GameObject* g = chunks[0].Get()) g->SetActive(odd);
    if (GameObject* g = chunks[1].Get()) g->SetActive(!odd);
    activeChunk = odd ? 0 : 1;
}

float GroundController::GetZPositionOfTransition() const {
    GameObject* part = chunkToSwap[static_cast<size_t>(activeChunk)].Get();
    return part ? part->transform().position().z : transform().position().z;
}

void GroundController::CreateTransition(const std::array<Handle<GameObject>, 2>& input) {
    GameObject* piece = input[static_cast<size_t>(activeChunk)].Get();
    if (!piece) return;
    GameObject* part = chunkToSwap[static_cast<size_t>(activeChunk)].Get();
    transitionObject = piece;
    piece->SetActive(true);
    piece->transform().SetParent(&transform(), false);
    piece->transform().SetLocalScale(Vec3(1, 1, 1));
    if (part) {
        piece->transform().SetLocalPosition(part->transform().localPosition());
        part->SetActive(false);
    }
}
