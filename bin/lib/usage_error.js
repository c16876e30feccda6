'use strict';
// Wrong usage, an unreadable path or an unknown extension: the command prints
// the message and ends with exit code 2.
class UsageError extends Error {}

module.exports = { UsageError };
