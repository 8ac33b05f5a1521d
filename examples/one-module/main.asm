; One module of a larger program, read alone: the routines it calls from the
; other modules (scheduler, uart_put) are defined nowhere here, so its stack
; figure is only the least the stack can reach. Give the other modules after
; this file, or state their depths:
;     plindo-cli --flow --max-stack auto main.asm          (exit 6: a lower bound)
;     plindo-cli --flow --assume scheduler=3 --assume uart_put=1 main.asm

        list    p=18f452
        extern  scheduler, uart_put

        org     0
mainline
        rcall   init
        call    scheduler
        bra     mainline

init
        movlw   'A'
        call    uart_put
        return

        end
