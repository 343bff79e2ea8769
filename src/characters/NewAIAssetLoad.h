#pragma once
// The catalogue of character and vehicle models with their object pools. The catalogue comes
// with the characters; until then Init starts nothing.
class NewAIAssetLoad {
public:
    static void Init();
};
