#pragma once
// State of a mail; Accepted means its reward was claimed.
enum class MailState : int { New = 1, Readed = 2, Accepted = 3 };
