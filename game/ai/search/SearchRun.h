#pragma once
// What a search root keeps of its run of iterations between two steps.
#include <vector>

#include "game/ai/search/TreeNode.h"
#include "game/rules/transactions/Transaction.h"

namespace Zov {
namespace AI {

struct TreeNode::SearchRun {
    int mode = 0;
    bool complete = false;
    int budget = 0;
    int iterations = 0;
    int done = 0;
    float baseline = 0.0f;
    // Kept for the whole run, as a run in one go keeps it
    Transaction scratch;
    std::vector<TreeNode*> path;
    std::vector<float> biases;
};

}  // namespace AI
}  // namespace Zov
