#!/bin/sh
# A stand-in for the mail program that Wine's mail provider starts with the
# message as a mailto: link: writes its arguments, each ended by a zero
# byte, to $KLADOMER_TEST_MAILER_RECORD (mail_test.cpp, SystemMailClient).
printf '%s\0' "$@" > "$KLADOMER_TEST_MAILER_RECORD.new" && mv "$KLADOMER_TEST_MAILER_RECORD.new" "$KLADOMER_TEST_MAILER_RECORD"
