#!/bin/sh
# Run directly by the browser: its extension is "sh".
echo "hello.sh: hello from $(pwd); the browser comes back in a second."
sleep 1
