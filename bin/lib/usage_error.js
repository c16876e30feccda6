'use strict';
// The two ways a command ends with exit code 2 other than a crash:
// UsageError, wrong usage (an unknown option, a missing value), printed with
// a pointer to --help; Failure, something in the way at run time (a missing
// file, an unwritable output), printed as it is.
class UsageError extends Error {}
class Failure extends Error {}

module.exports = { UsageError, Failure };
