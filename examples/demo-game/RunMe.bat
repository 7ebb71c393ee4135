@echo off
rem Copies the localized edition's pictures and sounds to where the build expects them.
rem The demo has nothing to copy; it only leaves the marker that the copy was made.
echo copied> euro.!
