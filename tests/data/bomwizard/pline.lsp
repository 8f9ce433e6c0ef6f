;;BOMLumeko (Build:ACAD2004_0034) for Vantrel

;;{{BOMLUMEKO_DATA_MAP
;; LMCOMMAND = 3
;; LMLAYER = DUCT
;; LMCOLOR = 5
;; LMLINETYPE = ByLayer
;; LMELEV = 0.00000
;; LMTHICK = 0.00000
;; LPPLMODE = 0
;; LPOSNAP = 0
;; LPSTWIDTH = 0.50000
;; LPENWIDTH = 1.00000
;;}}BOMLUMEKO_DATA_MAP

;;{{Tolven BOMLumeko Start
;; Loads a linetype the drawing lacks from a linetype file (ByLayer, ByBlock and Continuous
;; always exist).
(defun TvVantrelCheckLType (LTypeName LTypeFile)
  (if (and (not (tblsearch "LTYPE" LTypeName))
           (not (member LTypeName '("ByLayer" "ByBlock" "Continuous"))))
    (TvLoadLType LTypeName LTypeFile)
  )
)
;; Gives the entity of the handle a layer, a colour and, unless it is ByLayer, a linetype.
(defun TvVantrelChangeAttrib (handle layer color linetype / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (assoc 62 elist)
    (setq elist (subst (cons 62 color) (assoc 62 elist) elist))
    (setq elist (append elist (list (cons 62 color))))
  )
  (if (/= linetype "ByLayer")
    (if (assoc 6 elist)
      (setq elist (subst (cons 6 linetype) (assoc 6 elist) elist))
      (setq elist (append elist (list (cons 6 linetype))))
    )
  )
  (setq elist (subst (cons 8 layer) (assoc 8 elist) elist))
  (entmod elist)
  (entupd ent)
)
;; Attaches the BOM data (ID, name and memo as 1000 groups) under the application idxdata;
;; an entity is tagged only with a non-empty ID.
(defun TvVantrelBOMData (handle datalist idxdata / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (not (tblsearch "appid" "VANTREL"))
    (regapp idxdata)
  )
  (setq elist (append elist (list (list -3 (cons idxdata datalist)))))
  (if (/= (cdr (car datalist)) "")
    (progn
      (entmod elist)
      (entupd ent)
    )
  )
)
;; True when the folder given to a routine is a text; otherwise a warning names the routine's
;; BOM record file and the routine draws nothing. A folder without that file gets a warning of
;; its own, and the routine draws what then carries no BOM data.
(defun TvVantrelBOMFolderp (folder file nofolder nofile)
  (if (eq (type folder) 'STR)
    (progn
      (if (not (findfile (strcat folder file)))
        (princ (strcat "\n" nofile ": " file))
      )
      T
    )
    (progn (princ (strcat "\n" nofolder ": " file)) nil)
  )
)

(defun drawduct-commandWillStart(reactor data_list)
  (if (and LumekoDataUpdate (member (car data_list) '("PLINE" "3DPOLY"))) (progn
    (if (not (entlast)) (progn
      (entmake (list (cons 0 "line") (list 10 0.0 0.0 0.0) (list 11 0.0 0.0 0.0)))
      (setq Lumekohanddel (cdr (assoc 5 (entget (entlast)))))
    ))
    (setq LumekoOsnapMode (getvar "osmode"))
    (setq LumekoElevNum (getvar "elevation"))
    (setq LumekoThickNum (getvar "thickness"))
    (setvar "osmode" 0)
    (setvar "thickness" 0.00000)
    (setvar "elevation" 0.00000)
    (setq Lumekohandlast (cdr (assoc 5 (entget (entlast)))))
  ))
)

(defun drawduct-commandEnded(reactor data_list / enthand ent0 )
  (if (member (car data_list) '("PLINE" "3DPOLY")) (progn
  (if LumekoDataUpdate (progn
    (setq ent (handent Lumekohandlast))
    (TvVantrelCheckLType "ByLayer" "acad.lin")
    (while (setq ent (entnext ent))
      (setq enthand (cdr (assoc 5 (entget ent))))
      (setq ent0 (cdr (assoc 0 (entget ent))))
      (if (or (= ent0 "LWPOLYLINE") (= ent0 "POLYLINE")) (progn
        (TvVantrelChangeAttrib enthand "DUCT" 5 "ByLayer")
        (TvVantrelBOMData enthand (TvXDataFileRead (strcat LumekoBOMPath "pline.BOM")) "VANTREL")
      ))
    )
  ))
  (if LumekoOsnapMode (setvar "osmode" LumekoOsnapMode))
  (if LumekoThickNum (setvar "thickness" LumekoThickNum))
  (if LumekoElevNum (setvar "elevation" LumekoElevNum))
  (if Lumekohanddel (entdel (handent Lumekohanddel)))
  (setq LumekoDataUpdate nil)
  (setq Lumekohanddel nil)
  (setq LumekoOsnapMode nil)
  (setq Lumekohandlast nil)
  (setq LumekoBOMPath nil)
  (setq LumekoThickNum nil)
  (setq LumekoElevNum nil)
  ))
)

(defun drawduct(BOMPath / )
  (if (TvVantrelBOMFolderp BOMPath "pline.BOM" "No folder of BOM record files given, nothing is drawn" "No BOM record file in the folder given, drawn without BOM data") (progn
  (if LM-Pline-cmdEnded (VLR-remove LM-Pline-cmdEnded))
  (if LM-Pline-cmdWillStart (VLR-remove LM-Pline-cmdWillStart))
  (if LM-Pline-cmdCancelled (VLR-remove LM-Pline-cmdCancelled))
  (if LM-Pline-cmdFailed (VLR-remove LM-Pline-cmdFailed))
  (setq LM-Pline-cmdEnded (VLR-Editor-reactor))
  (setq LM-Pline-cmdWillStart (VLR-Editor-reactor))
  (setq LM-Pline-cmdCancelled (VLR-Editor-reactor))
  (setq LM-Pline-cmdFailed (VLR-Editor-reactor))
  (VLR-Reaction-Set LM-Pline-cmdEnded ':vlr-commandEnded (function drawduct-commandEnded))
  (VLR-Reaction-Set LM-Pline-cmdWillStart ':vlr-commandWillStart (function drawduct-commandWillStart))
  (VLR-Reaction-Set LM-Pline-cmdCancelled ':vlr-commandCancelled (function drawduct-commandEnded))
  (VLR-Reaction-Set LM-Pline-cmdFailed ':vlr-commandFailed (function drawduct-commandEnded))
  (setq LumekoDataUpdate t)
  (setq LumekoBOMPath BOMPath)
  (command "PLINE" PAUSE "w" 0.50000 1.00000)
  ))
  (princ)
)
(vl-load-com)
;;}}Tolven BOMLumeko End
