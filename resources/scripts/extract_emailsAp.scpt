-- Gives the e-mail addresses found in a text, one per line, in the order they appear.
-- The text is the file named by the last argument.
on run argv
    if (count of argv) is 0 then return ""
    set theText to read (POSIX file (item -1 of argv)) as string
    set found to {}
    set AppleScript's text item delimiters to {" ", tab, return, linefeed, ",", ";", "<", ">", "(", ")", "\""}
    repeat with theWord in text items of theText
        set theWord to theWord as string
        if theWord contains "@" and theWord contains "." then
            if theWord does not start with "@" and theWord does not end with "@" then set end of found to theWord
        end if
    end repeat
    set AppleScript's text item delimiters to linefeed
    set answer to found as string
    set AppleScript's text item delimiters to ""
    return answer
end run
