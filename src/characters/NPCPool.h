#pragma once
// Kept for the tables' tools, which name it; the character pools are ObjectPoolManager's.
class NPCPool {};
